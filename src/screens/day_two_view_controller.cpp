#include "screens/day_two_view_controller.h"
