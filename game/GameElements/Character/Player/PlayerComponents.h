#pragma once

// Makes the player's component types known to the scene assembler by name.
void RegisterPlayerComponents();
