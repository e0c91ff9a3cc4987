function ratio = plate_shell_roof(n, formulation)
  % Vertical deflection at the middle of the free edge of the cylindrical roof (radius 25,
  % length 50, 40 degree half-angle, thickness 0.25, E = 4.32e8, nu = 0, self weight 90 per
  % unit area) on an n-by-n quarter model of "mitc4" elements in the global six-DOF form, as a
  % fraction of 0.3024. Diaphragm at x = 25 (v = w = 0, phi_y = phi_z = 0), symmetry planes
  % x = 0 (u = 0, phi_x = 0) and y = 0 (v = 0, phi_y = 0).
  if nargin < 2
    formulation = 0;
  end
  R = 25; half = 25; angle = 40 * pi / 180; h = 0.25;
  [p, quads] = plate_shell_grid(n, n, half, angle);
  N = rows(p);
  nodes = [p(:, 1), R * sin(p(:, 2)), R * cos(p(:, 2))];
  normals = [zeros(N, 1), sin(p(:, 2)), cos(p(:, 2))];
  [K, F] = plate_shell_assemble('mitc4', nodes, quads, 6, 'props', [1 1 4.32e8 0 h h h h], ...
    'params', [formulation 0 6], 'loads', repmat([0 0 -90 0 0], N, 1), 'directors', normals);
  tol = 1e-9;
  sym = find(abs(p(:, 1)) < tol);
  diaphragm = find(abs(p(:, 1) - half) < tol);
  crown = find(abs(p(:, 2)) < tol);
  fixed = unique([6 * sym - 5; 6 * sym - 2; 6 * diaphragm - 4; 6 * diaphragm - 3; ...
                  6 * diaphragm - 1; 6 * diaphragm; 6 * crown - 4; 6 * crown - 1]);
  u = plate_shell_solve(K, F, fixed);
  edge = find(abs(p(:, 1)) < tol & abs(p(:, 2) - angle) < tol);
  ratio = -u(6 * edge - 3) / 0.3024;
end
