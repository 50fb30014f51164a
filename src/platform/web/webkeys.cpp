/*
 * Turns a browser key event into the KeyPress that components handle, matching the key's name
 * against a short table.
 */
#include "webkeys.h"

#include <emscripten/html5.h>

#include <string_view>

namespace webport {

KeyPress toKeyPress(const EmscriptenKeyboardEvent &event)
{
    static constexpr std::pair<std::string_view, KeyPress::Key> keys[]
            = {{"Tab", KeyPress::Tab},        {"ArrowLeft", KeyPress::Left},
               {"ArrowUp", KeyPress::Up},     {"ArrowRight", KeyPress::Right},
               {"ArrowDown", KeyPress::Down}, {"Enter", KeyPress::Enter}};
    KeyPress key;
    for (const auto &[name, meaning] : keys) {
        // A key outside the table leaves key.key as KeyPress starts it; the modifiers below are
        // still filled in.
        if (name == event.key)
            key.key = meaning;
    }
    key.shift = event.shiftKey;
    key.control = event.ctrlKey;
    key.alt = event.altKey;
    return key;
}

} // namespace webport
