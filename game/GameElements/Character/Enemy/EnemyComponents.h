#pragma once

// Makes the enemy's component types known to the scene assembler by name.
void RegisterEnemyComponents();
