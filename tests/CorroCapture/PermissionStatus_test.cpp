#include "CorroCapture/permisos/AudioCapturePermission.h"

#include <gtest/gtest.h>

using corro::PermissionStatus;

TEST(PermissionStatus, TextoExacto) {
    EXPECT_EQ(corro::desdeTexto<PermissionStatus>(u"denied"), PermissionStatus::denied);
    EXPECT_EQ(corro::desdeTexto<PermissionStatus>(u"Denied"), std::nullopt);
    for (const auto estado : corro::todos<PermissionStatus>()) {
        EXPECT_EQ(corro::desdeTexto<PermissionStatus>(corro::texto(estado)), estado);
    }
    EXPECT_EQ(corro::texto(PermissionStatus::unknown), QStringLiteral("unknown"));
}
