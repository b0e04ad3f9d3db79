#include "progression/random_item.h"
