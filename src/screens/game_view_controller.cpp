#include "screens/game_view_controller.h"
