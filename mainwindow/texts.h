#pragma once

// The main window's fixed texts, exactly as the user reads them.
namespace texts {
inline constexpr const char kCaption[] = "Zubrik";
inline constexpr const char kGroupBox1[] = "レス番入力";
inline constexpr const char kGroupBox2[] = "ウィンドウ設定";
inline constexpr const char kCheckBox1[] = "常に前面表示";
inline constexpr const char kCheckBox2[] = "ぴけらチェッカー起動";
inline constexpr const char kButton1[] = "<<";
inline constexpr const char kButton2[] = "<";
inline constexpr const char kButton3[] = ">";
inline constexpr const char kButton4[] = ">>";
inline constexpr const char kButton5[] = "ClipBoard";
inline constexpr const char kNotFound[] = "定義ファイル \"zubrik.txt\" が見つかりません";
// Our own notice, in the not-found text's place, for a library that is there but in an
// encoding the program does not read; %1: "UTF-16" or "UTF-32".
inline constexpr const char kUnreadEncoding[] =
    "定義ファイル \"zubrik.txt\" は %1 のため読めません（コードページ 932 か UTF-8 "
    "で保存してください）";
inline constexpr const char kHintButton1[] = "10AA戻る";
inline constexpr const char kHintButton2[] = "1AA戻る";
inline constexpr const char kHintButton3[] = "1AA進む";
inline constexpr const char kHintButton4[] = "10AA進む";
inline constexpr const char kHintButton5[] = "クリップボードにコピーする";
inline constexpr const char kHintGroupBox1[] = "ここにレス番入力数だけEditBoxが表示されます";
inline constexpr const char kWarningTitle[] = "警告";
inline constexpr const char kWarningText[] = "入力されていないアンカーがありますよろしいですか？";
inline constexpr const char kYes[] = "はい(&Y)";
inline constexpr const char kNo[] = "いいえ(&N)";
inline constexpr const char kCopied[] = "ぴけら";
// The board's question before the copy, with a board profile (SETTING.TXT) only.
inline constexpr const char kBoardTitle[] = "掲示板の制限";
inline constexpr const char kBoardOverBytes[] = "掲示板の上限を超えるバイト数です: %1 / %2 バイト";
inline constexpr const char kBoardOverLines[] = "掲示板の上限を超える行数です: %1 / %2 行";
inline constexpr const char kBoardSpaceRun[] =
    "%1 行目に半角スペースが続いています（掲示板では一つにまとめられ、ずれて見えます）";
inline constexpr const char kBoardLeadingSpace[] =
    "%1 行目が半角スペースで始まっています（掲示板では消され、ずれて見えます）";
inline constexpr const char kBoardUnicode[] =
    "文字参照がありますが、この掲示板は文字参照を変えてしまいます（BBS_UNICODE=change）";
inline constexpr const char kBoardAsk[] = "このままコピーしますか？";
inline constexpr const char kBoardUnreadable[] = "掲示板の設定 \"SETTING.TXT\" が読めません";
// The AA view's context-menu entry that opens the AA list.
inline constexpr const char kListMenuEntry[] = "AA一覧…";
// Our own notices of the copy: the clipboard did not take the text; no AA to copy.
inline constexpr const char kCopyFailed[] = "クリップボードにコピーできませんでした";
inline constexpr const char kNothingToCopy[] = "コピーするAAがありません";
// Shown when the library cannot be read after the start (gone, unreadable, a folder).
inline constexpr const char kLibraryUnreadable[] =
    "定義ファイル \"zubrik.txt\" を読み込めませんでした";
// Said once when the library changed on disk since it was last read, until F5 reads it again.
inline constexpr const char kLibraryChanged[] =
    "定義ファイルが変更されました。F5 で読み込み直します";
// Shown in the notice panel when a page turn fails (memory ran out).
inline constexpr const char kShowAAFailed[] = "AAの表示に失敗しました";
// Shown in a message box when SaveSettings reports failure.
inline constexpr const char kSettingsSaveFailed[] = "環境設定ファイルを保存できません";
// Said once on a native Wayland desktop, where the window can neither place itself nor stay on top.
inline constexpr const char kDesktopPlacesWindows[] =
    "Wayland ではウィンドウの位置と常に前面表示はデスクトップが決めます";
// %1: the font shown instead of an AA font.
inline constexpr const char kFontFallback[] =
    "AA用フォントが見つからないため「%1」で表示しています（fonts-mona を入れてください）";
} // namespace texts
