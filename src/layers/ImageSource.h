#pragma once
// What a sprite or button layer is asked to show: a node (a sprite or anything else) or the path of an
// image file, from which a sprite is made when the image is set.

#include <concepts>
#include <cstddef>
#include <memory>
#include <string>

#include "engine/Node.h"

class ImageSource {
 public:
  ImageSource() = default;
  ImageSource(std::nullptr_t) {}
  ImageSource(std::string path) : _path(std::move(path)), _isPath(true) {}
  ImageSource(const char* path) : ImageSource(std::string(path)) {}
  template <class T>
    requires std::derived_from<T, engine::Node>
  ImageSource(std::shared_ptr<T> node) : _node(std::move(node)) {}

  bool empty() const { return !_isPath && !_node; }
  bool isPath() const { return _isPath; }
  const std::string& path() const { return _path; }
  // The node given, or a new sprite from the path; nullptr when empty.
  engine::NodePtr makeNode() const;

 private:
  std::string _path;
  engine::NodePtr _node;
  bool _isPath = false;
};
