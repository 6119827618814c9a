#pragma once

// The fixed texts the rules report through a Notifier, exactly as the user reads them
// (UTF-8 here, code page 932 once they cross into the program's bytes).
namespace notices {
inline constexpr const char kCountAAFailed[] = "総AA数の取得に失敗しました";
inline constexpr const char kCountAnchorsFailed[] = "レス番アンカー数の取得に失敗しました";
inline constexpr const char kInsertFailed[] = "レス番のインサートに失敗しました";
inline constexpr const char kSettingsReadFailed[] = "環境設定ファイルの読み出しに失敗しました";
} // namespace notices
