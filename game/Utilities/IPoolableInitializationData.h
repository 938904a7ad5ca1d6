#pragma once

// Marks the data a spawn hands to a pooled object.
struct IPoolableInitializationData {};
