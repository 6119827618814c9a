#pragma once

// The AA list window's fixed texts, exactly as the user reads them.
namespace listtexts {
inline constexpr const char kCaption[] = "AA一覧";
inline constexpr const char kFilterLabel[] = "検索:";
inline constexpr const char kFilterHint[] = "AAの文字列または番号で絞り込み";
inline constexpr const char kCount[] = "%1 件 / 全 %2 件";
inline constexpr const char kNoFile[] =
    "定義ファイル \"zubrik.txt\" が見つからないか読み込めなかったため、一覧は空です";
inline constexpr const char kNoAA[] =
    "定義ファイル \"zubrik.txt\" にAAが1つもないため、一覧は空です";
inline constexpr const char kReadFailed[] = "定義ファイル \"zubrik.txt\" を読み込めませんでした";
inline constexpr const char kTooBig[] =
    "定義ファイル \"zubrik.txt\" は AA が多すぎるため、一覧に表示できません";
inline constexpr const char kKeys[] = "↑↓: 選ぶ　Enter・ダブルクリック: 表示して本体へ　"
                                      "Shift+Enter: 表示（一覧のまま）　Esc: 閉じる　"
                                      "本体で Ctrl+L・F3: 一覧　PageUp/PageDown: 1AA戻る/進む　"
                                      "Ctrl+PageUp/Ctrl+PageDown: 10AA戻る/進む";
} // namespace listtexts
