#pragma once

namespace scenes {

/// Registers "demo": a pitcher that throws once a second from a routine, a catcher that hears
/// each pitch through an event, and a spinning ball. The engine's smoke test until the game exists.
void RegisterDemoScene();

}  // namespace scenes
