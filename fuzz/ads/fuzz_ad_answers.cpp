// The second network's answers from the plug-in, and the primary network's reward extra
// information (its eCPM text and the status line built from it): any bytes give a checked
// record or an error, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "ads/ad_reward.h"
#include "ads/ad_tencent_control.h"
#include "ads/ecpm_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto answer = pemmora::ParseTencentAdInfo(text);
    if (answer && *answer) (void)(*answer)->adEcpm;

    pemmora::mediation::RewardExtraInfo extra{.GMEcpm = text, .serverErrorMsg = text, .errorMsg = text};
    (void)pemmora::mediation::EcpmFromText(extra.GMEcpm);
    (void)pemmora::RewardStatusLine(extra);
    (void)extra.ToString();
    return 0;
}
