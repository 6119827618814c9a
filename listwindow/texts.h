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
                                      "Shift+Enter: 表示（一覧のまま）　Ctrl+D: お気に入り　"
                                      "Esc: 閉じる　"
                                      "本体で Ctrl+L・F3: 一覧　PageUp/PageDown: 1AA戻る/進む　"
                                      "Ctrl+PageUp/Ctrl+PageDown: 10AA戻る/進む";
// The places, with how many AAs each holds.
inline constexpr const char kFavoritesPlace[] = "★ お気に入り (%1)";
inline constexpr const char kRecentPlace[] = "最近コピーしたAA (%1)";
inline constexpr const char kAllPlace[] = "すべて (%1)";
inline constexpr const char kHeadingPlace[] = "%1 (%2)";
inline constexpr const char kGridBox[] = "絵で表示";
inline constexpr const char kAddFavorite[] = "お気に入りに追加\tCtrl+D";
inline constexpr const char kRemoveFavorite[] = "お気に入りから外す\tCtrl+D";
// After a recent AA's text: how often it was copied.
inline constexpr const char kCopiedTimes[] = "　（%1回）";
} // namespace listtexts
