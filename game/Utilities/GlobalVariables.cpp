#include "Utilities/GlobalVariables.h"
