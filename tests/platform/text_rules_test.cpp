// Number text and the reading of Y answers, which the screen, the text
// console and the picture files share.
#include "platform/text_rules.h"

#include <climits>
#include <gtest/gtest.h>
#include <string>

namespace pixmora {
namespace {

TEST(NumberText, SignPlaceThenDigits) {
    struct Case {
        int value;
        const char* text;
    };
    const Case cases[] = {
        {0, " 0"},
        {7, " 7"},
        {99, " 99"},
        {-1, "-1"},
        {32767, " 32767"},
        {-32768, "-32768"},
        {INT_MAX, " 2147483647"},
        {INT_MIN, "-2147483648"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(number_text(c.value), c.text) << c.value;
        std::string out = "Value:";
        append_number_text(out, c.value);
        EXPECT_EQ(out, std::string("Value:") + c.text) << c.value;
    }
}

TEST(KeyAnswers, OnlyAToZBecomeCapitals) {
    struct Case {
        std::string key;
        std::string capitalised;
        bool yes;
    };
    const Case cases[] = {
        {"y", "Y", true},
        {"Y", "Y", true},
        {"n", "N", false},
        {"", "", false},
        {"\r", "\r", false},
        {"\x1b", "\x1b", false},
        {"{", "{", false},
        {"`", "`", false},
        {"\x98", "\x98", false}, // a code page 437 letter stays as it is
        {std::string("\0y", 2), std::string("\0Y", 2), false}, // extended: never yes
        {"yy", "YY", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.key));
        EXPECT_EQ(capitalised(c.key), c.capitalised);
        EXPECT_EQ(answers_yes(c.key), c.yes);
    }
}

} // namespace
} // namespace pixmora
