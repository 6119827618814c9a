#pragma once

// The fixed texts the rules report through a Notifier, exactly as the user reads them
// (UTF-8 here, code page 932 once they cross into the program's bytes).
namespace notices {
inline constexpr const char kCountAAFailed[] = "総AA数の取得に失敗しました";
inline constexpr const char kCountAnchorsFailed[] = "レス番アンカー数の取得に失敗しました";
inline constexpr const char kInsertFailed[] = "レス番のインサートに失敗しました";
inline constexpr const char kSettingsReadFailed[] = "環境設定ファイルの読み出しに失敗しました";
inline constexpr const char kFavoritesReadFailed[] = "お気に入りファイルの読み出しに失敗しました";
// Not shown by the favourites store itself: its caller shows it when a save did not write.
inline constexpr const char kFavoritesSaveFailed[] = "お気に入りファイルを保存できません";
} // namespace notices
