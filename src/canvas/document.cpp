/*
 * Keeps a document's file name, open flag and naming count in step, and decides whether its frames
 * hold work that would be lost. Unsaved work is judged on the picture with its floating piece
 * placed, which picture_as_shown builds.
 */
#include "canvas/document.h"

#include <algorithm>

namespace pixmora {

void saved_as(Document& document, const std::string& name) {
    document.file_name = name;
    document.file_open = true;
    document.history.mark_saved(document.picture, document.frame, document.colours);
    ++document.naming;
}

// Unlike saved_as, leaves the history's saved mark alone, since nothing has been written under the
// name yet.
void named_new(Document& document, const std::string& name) {
    document.file_name = name;
    document.file_open = true;
    ++document.naming;
}

void picture_as_shown(const Document& document, Image& into) {
    into = document.frame_to_keep(document.frame);
    if (document.selection.floating) {
        document.selection.place_onto(into);
    }
}

bool holds_unsaved_work(const Document& document, const Image& as_shown) {
    if (document.file_open) {
        return !document.history.saved_is(as_shown, document.frame, document.colours_to_keep());
    }
    for (int k = 0; k < document.frame_count(); ++k) {
        const Image& frame = k == document.frame ? as_shown : document.frame_to_keep(k);
        if (std::any_of(frame.begin(), frame.end(), [](std::uint8_t v) { return v != 0; })) {
            return true;
        }
    }
    return false;
}

void renewed(Document& document) {
    document.file_open = false;
    ++document.naming;
}

} // namespace pixmora
