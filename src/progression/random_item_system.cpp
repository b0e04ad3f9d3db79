#include "progression/random_item_system.h"
