#pragma once

// Auto-save period.
class SaveSettings {
public:
    int SaveIntervalInSeconds = 5;
};
