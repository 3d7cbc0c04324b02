/*
 * Turns the SDK's records into text for the ad controllers and passes it to a log function the
 * caller supplies. LogMediationReport walks a whole report and formats each entry with EcpmLine or
 * LoadInfoLine. DownloadLogListener instead builds callbacks that log later, and only on the
 * thread recorded by AdCsjControl::Init.
 */
#include "ads/ad_log.h"

#include <fmt/format.h>

#include "ads/ad_csj_control.h"

namespace pemmora {

const char* BoolText(bool value) {
    return value ? "True" : "False";
}

std::string mediation::RewardExtraInfo::ToString() const {
    // Doubled braces are fmt's escape for a literal brace, so the text comes out wrapped in a
    // single pair.
    return fmt::format(
        "{{GMEcpm: {0}, serverErrorCode: {1}, serverErrorMsg: {2}, errorCode: {3}, errorMsg: {4}}}", GMEcpm,
        serverErrorCode, serverErrorMsg, errorCode, errorMsg);
}

std::string EcpmLine(const std::string& methodName, const mediation::EcpmInfo& info) {
    std::string customData;
    // Pairs are joined in the container's order with a space after each: a=1 and b=2 give "a: 1 b:
    // 2 ", trailing space included.
    for (const auto& [key, value] : info.customData) customData += key + ": " + value + " ";
    return "CSJM_Kiln " + methodName + ",\nsdkName: " + info.sdkName +
           ",\ncustomSdkNam: " + info.customSdkName + ",\nslotId: " + info.slotId +
           ",\nlevelTag: " + info.levelTag + ",\necpm: " + info.ecpm +
           ",\nreqBiddingType: " + std::to_string(info.reqBiddingType) + ",\nerrorMsg: " + info.errorMsg +
           ",\nrequestId: " + info.requestId + ",\nritType: " + info.ritType +
           ",\nsegmentId: " + info.segmentId + ",\nchannel: " + info.channel +
           ",\nsubChannel: " + info.subChannel + ",\nabTestId: " + info.abTestId +
           ",\nscenarioId: " + info.scenarioId + ",\ncustomData: " + customData;
}

std::string LoadInfoLine(const std::string& methodName, const mediation::AdLoadInfo& info) {
    // The method name is glued straight to the suffix, so the prefix "AdSplash-" gives
    // "AdSplash-GetAdLoadInfo:".
    return "CSJM_Kiln " + methodName + "GetAdLoadInfo:,\nmediationRit: " + info.mediationRit +
           ",\nadnName: " + info.adnName + ",\nadType: " + info.adType +
           ",\nerrCode: " + std::to_string(info.errCode) + ",\nerrMsg: " + info.errMsg;
}

void LogMediationReport(const mediation::MediationReport& report, const std::string& prefix,
                        const std::function<void(const std::string&)>& log) {
    // The shown and best entries may be absent and are then skipped; the three lists write one
    // line per entry and nothing when empty.
    if (report.showEcpm) log(EcpmLine(prefix + "GetShowEcpm", *report.showEcpm));
    if (report.bestEcpm) log(EcpmLine(prefix + "GetBestEcpm", *report.bestEcpm));
    for (const auto& entry : report.multiBiddingEcpm) log(EcpmLine(prefix + "GetMultiBiddingEcpm", entry));
    for (const auto& entry : report.cacheList) log(EcpmLine(prefix + "GetCacheList", entry));
    for (const auto& entry : report.adLoadInfo) log(LoadInfoLine(prefix, entry));
}

mediation::DownloadListener DownloadLogListener(std::function<void(const std::string&)> log) {
    // Each callback keeps its own copy of `log` but only the pointer to the text, so `line` must
    // be given string literals or other text that outlives the listener.
    auto line = [log](const char* text) {
        return [log, text] {
            if (AdCsjControl::OnMainThread()) log(text);
        };
    };
    return {.onIdle = line("Download - OnIdle，下载未开始"),
            .onDownloadActive = line("Download - 下载中，点击下载区域暂停"),
            .onDownloadPaused = line("Download - 下载暂停，点击下载区域继续"),
            .onDownloadFailed = line("Download - 下载失败，点击下载区域重新下载"),
            .onDownloadFinished = line("Download - 下载完成"),
            .onInstalled = line("Download - 安装完成，点击下载区域打开")};
}

}  // namespace pemmora
