#include "screens/settings_controller.h"
