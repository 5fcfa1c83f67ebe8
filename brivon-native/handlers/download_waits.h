// The engine's update callbacks the download handler keeps for downloads that have no target
// yet (see download_handler.cpp). They are the engine's objects: let go of them before the
// engine shuts down. Pumping thread only.
#pragma once

namespace brivon {

void ReleaseTargetlessDownloads();

}  // namespace brivon
