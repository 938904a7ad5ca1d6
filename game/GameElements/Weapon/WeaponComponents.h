#pragma once

// Makes the weapon's component types known to the scene assembler by name.
void RegisterWeaponComponents();
