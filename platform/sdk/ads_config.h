#pragma once
// What the ad network stand-in is told about our ads: the ad-unit ids of the four placements, how
// long a request takes, how often the network has an ad, how long a rewarded video runs and which
// mediation adapters start up. The game reads the ids from here, never from literals in code.
//
// assets/config/ads.json (every field is required; an unknown field is an error, so a typo is
// caught instead of silently falling back):
//   {
//     "topBannerId": "ca-app-pub-…/…",        menu banner across the top
//     "interstitialId": "ca-app-pub-…/…",     full-screen ad at level start and on the mode list
//     "rewardedId": "ca-app-pub-…/…",         rewarded video
//     "mediumRectangleId": "ca-app-pub-…/…",  300 × 250 banner of the loading panel
//     "loadDelaySeconds": 1.5,                unscaled s from request to result, 0..60
//     "fillRate": 1.0,                        share of requests that get an ad, 0..1
//     "rewardedSeconds": 5,                   unscaled s the rewarded video runs before it pays, 0..600
//     "interstitialIntervalSeconds": 90,      frequency cap: s of play between two interstitials,
//                                             0..3600 (optional, 90 when left out)
//     "reward": {"type": "coins", "amount": 10},
//     "adapters": [{"name": "com.google.android.gms.ads.MobileAds", "ready": true}]
//   }
// A broken file is reported once as an error naming the file and the field; the ads then fail to
// load with an "Internal error" that points at the file, and the game goes on without them.
#include <string>
#include <vector>

namespace oto::ads {

struct AdapterConfig {
    std::string name;
    bool ready = true;  // what start-up reports for it
};

struct AdsConfig {
    static constexpr const char* kFile = "config/ads.json";  // under assets/

    std::string topBannerId;
    std::string interstitialId;
    std::string rewardedId;
    std::string mediumRectangleId;
    double loadDelaySeconds = 1.0;  // unscaled seconds, 0..60
    double fillRate = 1.0;          // 0..1
    double rewardedSeconds = 5.0;   // unscaled seconds, 0..600
    // The network's frequency cap: after an interstitial was shown, the next one can be shown only
    // once this many unscaled seconds of play (time with no full-screen ad up) have passed; until
    // then a loaded interstitial reports that it is not ready. 0..3600; 0 turns the cap off.
    double interstitialIntervalSeconds = 90.0;
    std::string rewardType = "coins";
    double rewardAmount = 10;
    std::vector<AdapterConfig> adapters;  // in the order start-up reports them

    // False when the file was missing or broken; `problem` then says what and where.
    bool usable = true;
    std::string problem;
};

// Reads the configuration from JSON text. On a problem the result is not usable and its `problem`
// names `fileName` and the field ("config/ads.json: \"fillRate\": …"); nothing is logged here.
AdsConfig parseAdsConfig(const std::string& text, const std::string& fileName);

// The configuration of the running engine: read from assets/config/ads.json on first use (an error
// line when the file is missing or broken), or what setConfig gave.
const AdsConfig& config();
// Replaces the configuration of the running engine (tests, tools). An unusable one makes every
// later load fail, as a broken file does.
void setConfig(AdsConfig config);

}  // namespace oto::ads
