// The file-load dialog.
#pragma once

#include "windows/file_load_dialog.h"
