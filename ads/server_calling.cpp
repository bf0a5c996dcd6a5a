/*
 * Looks up the component on the object tagged "ads_obj" on creation and again on each showing,
 * then uses it on the first frame to start the downloads its flags report missing.
 */
#include "ads/server_calling.h"

#include "ads/get_data_from_server.h"
#include "platform/core/engine.h"

namespace th {

TH_OPERATIONS(ServerCalling)

void ServerCalling::find_server() {
    if (SceneObject* ads = object().engine().find_with_tag("ads_obj"))
        server_script = ads->get<Get_Data_From_Server>();
}

void ServerCalling::on_created() {
    if (!server_script) find_server();
}

void ServerCalling::on_shown() {
    find_server();
}

void ServerCalling::on_first_frame() {
    Get_Data_From_Server* server = server_script.get();
    if (!server) return;
    // While LinksGot is false only DownloadNativeGameID starts; the return skips both routines
    // below.
    if (!server->LinksGot) {
        start_routine(server->DownloadNativeGameID());
        return;
    }
    if (!server->NativeIconGot) start_routine(server->CallToDownloadNativeIcons());
    if (Get_Data_From_Server::inst_counter <= 1) start_routine(server->DownloadInstImage());
}

} // namespace th
