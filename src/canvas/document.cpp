#include "canvas/document.h"

#include <algorithm>

namespace pixmora {

void saved_as(Document& document, const std::string& name) {
    document.file_name = name;
    document.file_open = true;
    document.history.mark_saved(document.picture);
    ++document.naming;
}

void picture_as_shown(const Document& document, Image& into) {
    into = document.picture_to_keep();
    if (document.selection.floating) {
        document.selection.place_onto(into);
    }
}

bool holds_unsaved_work(const Document& document, const Image& as_shown) {
    if (document.file_open) {
        return !document.history.saved_is(as_shown);
    }
    return std::any_of(as_shown.begin(), as_shown.end(), [](std::uint8_t v) { return v != 0; });
}

void renewed(Document& document) {
    document.file_open = false;
    ++document.naming;
}

} // namespace pixmora
