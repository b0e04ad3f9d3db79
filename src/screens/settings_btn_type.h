#pragma once

/// What a settings button switches: the music, the sound effects, or (showing only) a language.
enum class SettingsBtnType { BGM = 0, SFX = 1, Localization = 2 };
