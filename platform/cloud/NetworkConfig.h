#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/services/ICloudFileClient.h"
#include "engine/services/NetworkSettings.h"
#include "engine/services/ServicePages.h"
#include "platform/cloud/WebDavCloudClient.h"

namespace talvenor::platform {

// The network configuration file of the user's config folder ($XDG_CONFIG_HOME/talvenor/
// network.json): the cloud back end with its endpoints, keys and the maintenance credentials,
// and the time servers. Nothing of it is compiled in; without the file the cloud is a local
// folder and there is no time server. docs/network.md describes every field.
struct NetworkConfig {
    enum class Backend { LocalFolder, WebDav };
    Backend backend = Backend::LocalFolder;
    std::filesystem::path localFolder;  // empty: the default folder
    WebDavEndpoint main, playerData;    // admin credentials are copied into both
    engine::NetworkSettings settings;
    // The game's web pages and support address; the review page has one entry per store: the
    // Apple one for iOS and macOS, the other for every other system.
    engine::ServicePages pages;
    engine::PageAddress reviewApple, reviewOther;

    // The pages as the game on `platform` (SDL's platform name: "iOS", "Mac OS X", "Android",
    // "Linux", ...) sees them.
    engine::ServicePages PagesFor(std::string_view platform) const;

    static std::filesystem::path DefaultPath();
    static std::filesystem::path DefaultLocalFolder();
    // A missing file gives the defaults; a file that does not parse or holds a wrong type is an
    // error naming the file and the field (never its value: it may be a secret).
    static std::optional<NetworkConfig> Load(const std::filesystem::path& path, std::string& error);
    static std::optional<NetworkConfig> Parse(std::string_view json, std::string& error);
};

// The two endpoints built from a configuration; owns the clients.
class CloudService final : public engine::ICloudService {
  public:
    explicit CloudService(const NetworkConfig& config);
    engine::ICloudFileClient* Main() override { return main_.get(); }
    engine::ICloudFileClient* PlayerData() override { return playerData_.get(); }

  private:
    std::unique_ptr<engine::ICloudFileClient> main_, playerData_;
};

}  // namespace talvenor::platform
