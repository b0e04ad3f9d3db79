#include "screens/get_coin_controller.h"
