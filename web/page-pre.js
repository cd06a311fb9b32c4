// The page's side of the program: starts main once the content is loaded.
Module.postRun = [function () { document.getElementById('status').hidden = true; }];
Module.onRuntimeInitialized = function () { callMain(['--resources', '/salon']); };
