#pragma once

#include <string>
#include <string_view>

// Whether a line of code page 932 bytes says something a reader can name the AA by: it
// holds two word characters in a row, a word character being a letter (Latin in either
// width, Greek, Cyrillic), a kana (hiragana, katakana in either width) or a kanji, and
// the prolonged sound mark after one of them. A lone "ﾉ", "l" or "人" is a stroke as
// often as not; a line of strokes, faces and blanks alone ("／￣￣＼", "( ´∀｀)") does
// not count.
bool HoldsAWord(std::string_view line);

// The first line of an AA's bytes (its line breaks CR LF, LF or CR) that holds a word, as a
// list row names the AA; empty when no line holds one.
std::string TitleOfText(std::string_view aaText);
