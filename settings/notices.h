#pragma once

// The fixed texts about the settings file, exactly as the user reads them (UTF-8 here,
// code page 932 once they cross into the program's bytes).
namespace notices {
inline constexpr const char kSettingsReadFailed[] = "環境設定ファイルの読み出しに失敗しました";
// Shown by the main window in its message box when SaveSettings reports failure.
inline constexpr const char kSettingsSaveFailed[] = "環境設定ファイルを保存できません";
} // namespace notices
