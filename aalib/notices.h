#pragma once

// The fixed texts the AA library reports, exactly as the user reads them (UTF-8 here,
// code page 932 once they cross into the program's bytes).
namespace notices {
inline constexpr const char kCountAAFailed[] = "総AA数の取得に失敗しました";
inline constexpr const char kCountAnchorsFailed[] = "レス番アンカー数の取得に失敗しました";
inline constexpr const char kInsertFailed[] = "レス番のインサートに失敗しました";
} // namespace notices
