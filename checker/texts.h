#pragma once

// The checker window's fixed texts, exactly as the user reads them.
namespace checkertexts {
inline constexpr const char kCaption[] = "ぴけらチェッカー";
inline constexpr const char kButton1[] = "クリア";
inline constexpr const char kButton2[] = "貼り付け";
inline constexpr const char kButton3[] = "判定";
// The first word of the list, ahead of the search file's.
inline constexpr const char kDefaultWord[] = "ぴけら";
inline constexpr const char kSearchReadFailed[] = "検索ワード設定ファイルの読み出しに失敗しました";
// Shown in the main window's notice panel when a button's work fails (memory ran out).
inline constexpr const char kClearFailed[] = "テキストのクリアに失敗しました";
inline constexpr const char kPasteFailed[] = "テキストの貼り付けに失敗しました";
inline constexpr const char kJudgeFailed[] = "判定に失敗しました";
} // namespace checkertexts
