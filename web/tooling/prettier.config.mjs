// The format of the project's JavaScript: Prettier's, at the width of the C++ (100).
export default { printWidth: 100 };
