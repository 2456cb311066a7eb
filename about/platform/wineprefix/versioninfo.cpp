// SPDX-License-Identifier: Apache-2.0
#include "versioninfo.h"

#include "about/platform/bytes.h"
#include "text.h"

#include <algorithm>

namespace wineprefix {

namespace {

// Finds one value in a version resource by walking its tree from the root along a path of keys.
// findVersionValue reads the root with Block::node, then scans the children of the current node
// for the first match and steps into it, once for each key. node checks lengths against the
// enclosing node, so the offsets it returns stay inside the block. The result points into the
// caller's bytes.
constexpr std::size_t nodeHeaderSize = 6;

std::size_t align4(std::size_t offset) { return (offset + 3) & ~std::size_t(3); }

struct Node
{
    std::size_t end = 0; // one past the node's last byte
    std::u16string key;
    VersionValue value;
    std::size_t children = 0; // offset of the first child
};

class Block
{
public:
    Block(const std::uint8_t *data, std::size_t size) : data(data), size(size) {}

    // Does no range check: node makes sure the two bytes are there before it calls.
    std::uint16_t u16(std::size_t offset) const { return bytes::readLe16(data + offset); }

    // The node at offset, which must lie within [offset, limit).
    std::optional<Node> node(std::size_t offset, std::size_t limit) const
    {
        // offset > limit has to be tested before the subtraction, which would wrap round.
        if (limit > size || offset > limit || limit - offset < nodeHeaderSize)
            return std::nullopt;
        const std::size_t length = u16(offset);
        if (length < nodeHeaderSize || length > limit - offset)
            return std::nullopt;
        Node node;
        node.end = offset + length;

        std::size_t at = offset + nodeHeaderSize;
        for (;;) {
            if (node.end - at < 2)
                return std::nullopt; // the key has no terminating zero
            const char16_t unit = u16(at);
            at += 2;
            if (unit == 0)
                break;
            node.key += unit;
        }

        const std::size_t valueLength = u16(offset + 2);
        node.value.text = u16(offset + 4) == 1;
        // Padding counts from the start of the block. For a root with a 15-character key, the key
        // ends at 6 + 32 = 38 and the value starts at 40; 52 bytes of value put the children at
        // 92.
        node.value.offset = std::min(align4(at), node.end);
        node.value.size = std::min(node.value.text ? valueLength * 2 : valueLength,
                                   node.end - node.value.offset);
        node.children = std::min(align4(node.value.offset + node.value.size), node.end);
        return node;
    }

private:
    const std::uint8_t *data;
    std::size_t size;
};

} // namespace

std::optional<VersionValue> findVersionValue(const std::uint8_t *block, std::size_t size,
                                             const std::vector<std::u16string> &path)
{
    if (!block)
        return std::nullopt;
    const Block tree(block, size);
    std::optional<Node> current = tree.node(0, size);
    for (const std::u16string &key : path) {
        if (!current)
            return std::nullopt;
        std::optional<Node> found;
        std::size_t at = current->children;
        // Every node is at least six bytes long, so this always moves on.
        while (!found && current->end - at >= nodeHeaderSize) {
            const std::optional<Node> child = tree.node(at, current->end);
            if (!child)
                break;
            if (equalsNoCase(child->key, key))
                found = child;
            // The last child may lack its padding. Without the clamp, at could pass the end and
            // the loop's unsigned subtraction would wrap.
            at = std::min(align4(child->end), current->end);
        }
        current = found;
    }
    if (!current)
        return std::nullopt;
    return current->value;
}

} // namespace wineprefix
