#pragma once
// KORVO_Periphery: the calls the frame makes into the services around the game that this build
// does not carry (cross-promotion lists, the rating and promotion pop-ups, the secure settings of
// the attribution campaign, the debug preferences). Each call is recorded in the trace as a
// "periphery" event naming it, and does nothing else.
#include <string_view>

class KORVO_Periphery {
public:
    static void crossPromotionLoad() { record("crossPromotion.load"); }
    static void crossPromotionReload() { record("crossPromotion.reload"); }
    static void crossPromotionRefreshImages() { record("crossPromotion.refreshImages"); }
    static void reportGameAction() { record("popups.gameAction"); }
    static void crossPromotionReplaceAdv() { record("crossPromotion.replaceAdv"); }
    static void crossPromotionStorePanel() { record("crossPromotion.storePanel"); }
    static void popupsChooseAndShow() { record("popups.chooseAndShow"); }
    static void infoLayerResponse() { record("infoLayer.response"); }
    static void infoLayerAnalyticsPreference() { record("infoLayer.analyticsPreference"); }
    static void choosePopUp() { record("popups.choose"); }
    static void crossPromotionOpenStore() { record("crossPromotion.openStore"); }
    static void clearUnsetCampaignId() { record("secureSettings.clearUnsetCampaignId"); }
    static void debugPreferences() { record("debug.preferences"); }

private:
    static void record(std::string_view call);
};
