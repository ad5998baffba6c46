// The box in which the platform shows what a news server answered.
#pragma once

// Makes the platform's server failures show as message boxes.
void install_server_notice();
