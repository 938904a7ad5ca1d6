/*
 * Turns a JSON-like description into the settings the simulated ad service answers from. Read
 * starts from the struct's built-in values, overwrites the fields that are present and reports a
 * bad one through the reader's Fail. The default behaviour is read before the ad units, because
 * each unit starts as a copy of it and then applies its own fields. BehaviourOf later picks a
 * unit's entry, or the default for an identifier that is not listed.
 */
#include "engine/ads/AdsConfiguration.h"

#include <utility>

#include "engine/resources/AssetReader.h"

namespace engine {
namespace {

// An absent key leaves `target` alone, so a unit keeps an error inherited from the default
// behaviour. A present object replaces the whole error rather than merging into it: Code and
// Message must both be given, and a missing Domain becomes "engine.ads", not the inherited one.
void ReadError(const AssetReader& reader, const std::string& key, std::optional<AdError>& target) {
    const auto fields = reader.OptionalObject(key);
    if (!fields) return;
    AdError error;
    error.Code = fields->Required<int>("Code");
    error.Domain = fields->Optional<std::string>("Domain", "engine.ads");
    error.Message = fields->Required<std::string>("Message");
    target = std::move(error);
}

LoadCallbackFault ReadFault(const AssetReader& reader, const std::string& key, LoadCallbackFault fallback) {
    if (!reader.Has(key)) return fallback;
    const auto name = reader.Required<std::string>(key);
    if (name == "None") return LoadCallbackFault::None;
    if (name == "AdWithError") return LoadCallbackFault::AdWithError;
    if (name == "NoAdNoError") return LoadCallbackFault::NoAdNoError;
    // No return follows, so the function relies on Fail not coming back.
    reader.Fail(key, "must be one of None, AdWithError, NoAdNoError");
}

void NotNegative(const AssetReader& reader, const std::string& key, double value) {
    if (value < 0.0) reader.Fail(key, "must not be negative");
}

// Fields left out keep what `behaviour` holds, so units start from the default behaviour.
void ReadBehaviour(const AssetReader& reader, AdUnitBehaviour& behaviour) {
    reader.Read("FillRate", behaviour.FillRate);
    // The range is checked on the stored result, after the read, so an inherited value passes
    // through the same test as a given one.
    if (behaviour.FillRate < 0.0 || behaviour.FillRate > 1.0) reader.Fail("FillRate", "must be within 0..1");
    reader.Read("LoadLatency", behaviour.LoadLatency);
    NotNegative(reader, "LoadLatency", behaviour.LoadLatency);
    ReadError(reader, "LoadError", behaviour.LoadError);
    behaviour.CallbackFault = ReadFault(reader, "CallbackFault", behaviour.CallbackFault);
    ReadError(reader, "ShowError", behaviour.ShowError);
    reader.Read("ShowDuration", behaviour.ShowDuration);
    NotNegative(reader, "ShowDuration", behaviour.ShowDuration);
    reader.Read("ViewerClicks", behaviour.ViewerClicks);
    // Unlike the errors, the two nested objects merge field by field: a Revenue that holds only
    // Value keeps the currency code already in `behaviour`.
    if (const auto revenue = reader.OptionalObject("Revenue")) {
        revenue->Read("Value", behaviour.Revenue.Value);
        revenue->Read("CurrencyCode", behaviour.Revenue.CurrencyCode);
    }
    if (const auto reward = reader.OptionalObject("GrantedReward")) {
        reward->Read("Type", behaviour.GrantedReward.Type);
        reward->Read("Amount", behaviour.GrantedReward.Amount);
    }
}

}  // namespace

// The reference points into this configuration, so a caller that outlives a change to it must take
// a copy, as the load draw does.
const AdUnitBehaviour& AdsConfiguration::BehaviourOf(const std::string& adUnitId) const {
    const auto it = AdUnits.find(adUnitId);
    return it != AdUnits.end() ? it->second : DefaultBehaviour;
}

AdsConfiguration AdsConfiguration::Read(const AssetReader& reader) {
    AdsConfiguration configuration;
    reader.Read("InitializationLatency", configuration.InitializationLatency);
    NotNegative(reader, "InitializationLatency", configuration.InitializationLatency);
    reader.Read("ScreenWidth", configuration.ScreenWidth);
    reader.Read("ScreenHeight", configuration.ScreenHeight);
    // Fields left out keep the positive built-in size, so only a given zero or negative value
    // fails here.
    if (configuration.ScreenWidth <= 0) reader.Fail("ScreenWidth", "must be positive");
    if (configuration.ScreenHeight <= 0) reader.Fail("ScreenHeight", "must be positive");
    reader.Read("Seed", configuration.Seed);
    reader.Read("LogActivity", configuration.LogActivity);
    if (reader.Has("TestAdUnitIds")) {
        const Json ids = reader.Required<Json>("TestAdUnitIds");
        if (!ids.is_array()) reader.Fail("TestAdUnitIds", "must be an array of ad-unit identifiers");
        for (const Json& id : ids) {
            if (!id.is_string()) reader.Fail("TestAdUnitIds", "must be an array of ad-unit identifiers");
            // The set drops repeated identifiers without an error.
            configuration.TestAdUnitIds.insert(id.get<std::string>());
        }
    }
    if (const auto fields = reader.OptionalObject("DefaultBehaviour"))
        ReadBehaviour(*fields, configuration.DefaultBehaviour);
    for (const auto& [id, fields] : reader.Members("AdUnits", false)) {
        // With a default FillRate of 0.5, a unit that gives only LoadLatency 2 ends with fill rate
        // 0.5 and latency 2. Reading the defaults after this loop would leave the units with the
        // built-in values instead.
        AdUnitBehaviour behaviour = configuration.DefaultBehaviour;
        ReadBehaviour(fields, behaviour);
        configuration.AdUnits[id] = std::move(behaviour);
    }
    return configuration;
}

}  // namespace engine
