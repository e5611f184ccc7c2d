// Key bindings: a widget's keys as one table from key code to the small handler that acts for
// it, so that the widget reads as its table and its handlers.
#pragma once

#include <cstddef>

namespace velmora {

template <typename Handler>
struct KeyBinding {
  int key;  // the key's code as the widget reads it
  Handler handler;
};

// The handler bound to key; a null handler when the table has none.
template <typename Handler, size_t N>
constexpr Handler BoundHandler(const KeyBinding<Handler> (&table)[N], int key) {
  for (const KeyBinding<Handler>& binding : table)
    if (binding.key == key) return binding.handler;
  return nullptr;
}

// Whether each key has one row and each row a handler: a second row for a key would never be
// reached. Widgets check their tables with it at compile time.
template <typename Handler, size_t N>
constexpr bool EachKeyOnce(const KeyBinding<Handler> (&table)[N]) {
  for (size_t i = 0; i < N; ++i) {
    if (table[i].handler == nullptr) return false;
    for (size_t j = i + 1; j < N; ++j)
      if (table[i].key == table[j].key) return false;
  }
  return true;
}

}  // namespace velmora
