#include "canvas/document.h"

namespace pixmora {

void saved_as(Document& document, const std::string& name) {
    document.file_name = name;
    document.file_open = true;
    document.history.mark_saved(document.picture, document.frame);
    ++document.naming;
}

void renewed(Document& document) {
    document.file_open = false;
    ++document.naming;
}

} // namespace pixmora
