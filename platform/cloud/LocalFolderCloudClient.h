#pragma once
#include <filesystem>
#include <memory>

#include "engine/services/ICloudFileClient.h"

namespace talvenor::platform {

// The cloud file service as a folder on this machine: two profiles (two data folders) can move
// a game between them with no server at all. Every request is finished before Start returns;
// the files are small and the folder is local. Conditional writes hold an exclusive lock on the
// folder's lock file, so two processes sharing the folder never lose each other's writes.
class LocalFolderCloudClient final : public engine::ICloudFileClient {
  public:
    explicit LocalFolderCloudClient(std::filesystem::path folder);
    std::shared_ptr<engine::CloudOperation> Start(engine::CloudRequest request) override;
    const std::filesystem::path& folder() const { return folder_; }

    // The entity tag of a file's bytes, as both back ends' callers see it: quoted hex.
    static std::string EntityTag(std::string_view bytes);

  private:
    engine::CloudResult Run(const engine::CloudRequest& request);
    std::filesystem::path folder_;
};

}  // namespace talvenor::platform
