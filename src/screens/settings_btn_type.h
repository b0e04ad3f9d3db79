#pragma once

/// What a button of the settings panel stands for.
enum class SettingsBtnType { BGM = 0, SFX = 1, Localization = 2 };
/// The settings panel's own buttons.
enum class SettingsViewBtnType { Close = 0 };
