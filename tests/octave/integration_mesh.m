function m = integration_mesh(nx, ny, nz)
  % A structured hexa8 mesh of nx-by-ny-by-nz unit cubes, slightly sheared, as the arrays of an
  % assembly-mode "matrixintegration" call: Node (7 columns), NodePos (8-by-elements, 1-based),
  % the node-major DOF table (0-based, 3 per node), point and integ, the field-major to
  % node-major position map and a global matrix holding the pattern of every element with zero
  % values.
  [i, j, k] = ndgrid(0:nx, 0:ny, 0:nz);
  X = [i(:) j(:) k(:)] * [1 0.1 0; 0 1 0.05; 0 0 1.2];
  nn = rows(X);
  m.Node = [(1:nn)' zeros(nn, 3) X];
  id = @(a, b, c) 1 + a + (nx + 1) * (b + (ny + 1) * c);
  [a, b, c] = ndgrid(0:nx - 1, 0:ny - 1, 0:nz - 1);
  a = a(:)'; b = b(:)'; c = c(:)';
  m.NodePos = int32([id(a, b, c); id(a + 1, b, c); id(a + 1, b + 1, c); id(a, b + 1, c); ...
                     id(a, b, c + 1); id(a + 1, b, c + 1); id(a + 1, b + 1, c + 1); ...
                     id(a, b + 1, c + 1)]);
  ne = columns(m.NodePos);
  m.dofs = int32(3 * (kron(double(m.NodePos), ones(3, 1)) - 1) + repmat((0:2)', 8, ne));
  m.point = int32(repmat([0 0 0 3 1 0 0]', 1, ne));
  m.integ = int32([0 0 24]');
  n = 24;
  p = reshape(reshape(1:n, 8, 3).', [], 1);  % node-major row -> field-major row
  m.map = int32(p + (p' - 1) * n);
  m.desc = int32([n 0 0]);
  I = reshape(repmat(reshape(double(m.dofs), n, 1, ne), 1, n, 1), [], 1) + 1;
  J = reshape(repmat(reshape(double(m.dofs), 1, n, ne), n, 1, 1), [], 1) + 1;
  m.I = I; m.J = J;
  m.K = sparse(I, J, 1, 3 * nn, 3 * nn);
  velmat('fillvalue', m.K, 0);
end
