#include "Manager/AdManager.h"

void AdManager::ShowAdInterstitial() { ++_showAdInterstitialRequests; }
