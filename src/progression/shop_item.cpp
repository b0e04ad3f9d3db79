#include "progression/shop_item.h"
