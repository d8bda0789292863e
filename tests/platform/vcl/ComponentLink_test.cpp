// A link to a component turns null as the component is freed, whoever frees it.
#include "platform/vcl/ComponentLink.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(vclComponentLink, TurnsNullWhenItsComponentIsFreed) {
    auto first = std::make_unique<TComponent>(nullptr);
    auto second = std::make_unique<TComponent>(nullptr);
    TComponentLink<TComponent> link;
    EXPECT_EQ(link.Get(), nullptr);
    link = first.get();
    EXPECT_EQ(link.Get(), first.get());
    link = second.get();
    first.reset();
    EXPECT_EQ(link.Get(), second.get()) << "a component it no longer holds is not its business";
    second.reset();
    EXPECT_EQ(link.Get(), nullptr);
}

TEST(vclComponentLink, AnOwnedComponentFreedWithItsOwnerToo) {
    auto owner = std::make_unique<TComponent>(nullptr);
    auto* owned = new TComponent(owner.get());
    TComponentLink<TComponent> link;
    link = owned;
    owner.reset();
    EXPECT_EQ(link.Get(), nullptr);
}

TEST(vclComponentLink, ALinkGoneFirstLeavesTheComponentFreeToGo) {
    auto component = std::make_unique<TComponent>(nullptr);
    {
        TComponentLink<TComponent> link;
        link = component.get();
    }
    component.reset();  // would tell the freed link, were it still listed
    SUCCEED();
}

}  // namespace
