/*
 * Hands its own object to the engine as soon as it is created.
 */
#include "screens/dont_destory_obj.h"

#include "engine/engine.h"

void DontDestoryObj::OnCreate() { engine::KeepAcrossScenes(&Object()); }
