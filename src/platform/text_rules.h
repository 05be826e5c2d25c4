// How the program turns numbers into text and reads an answer from a key,
// the same way on the editor screen, on the text console and in picture
// files. Needs nothing but the standard library, so the picture format
// shares it.
#pragma once

#include <iterator>
#include <string>
#include <string_view>

namespace pixmora {

// Appends the Number text of value: a sign (a blank for 0 and above, "-"
// below) and the decimal digits, nothing after them.
inline void append_number_text(std::string& out, int value) {
    char text[12] = {};
    char* at = std::end(text);
    long long magnitude = value < 0 ? -static_cast<long long>(value) : value;
    do {
        *--at = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    *--at = value < 0 ? '-' : ' ';
    out.append(at, static_cast<std::size_t>(std::end(text) - at));
}

inline std::string number_text(int value) {
    std::string text;
    append_number_text(text, value);
    return text;
}

// The key with the letters a to z turned to capitals; every other
// character stays as it is.
inline std::string capitalised(std::string_view key) {
    std::string k(key);
    for (char& c : k) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return k;
}

// Whether the key answers a [Y] prompt with yes: capitalised, it is "Y".
// An extended key (two characters) never is.
inline bool answers_yes(std::string_view key) {
    return capitalised(key) == "Y";
}

} // namespace pixmora
