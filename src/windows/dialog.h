// The windows of the file dialog: framed windows, the column list, boxes and the input line.
#pragma once

#include "windows/button_box.h"
#include "windows/charts.h"
#include "windows/column_list.h"
#include "windows/framed_window.h"
#include "windows/input_line.h"
